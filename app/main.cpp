// main.cpp -- entry point of the prankhouse executable.
int main() { return 0; }
