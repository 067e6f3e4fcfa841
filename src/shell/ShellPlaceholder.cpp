// ShellPlaceholder.cpp -- keeps the game library non-empty until the shell lands.
