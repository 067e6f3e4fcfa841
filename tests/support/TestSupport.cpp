// TestSupport.cpp -- shared helpers for the game's unit tests.
