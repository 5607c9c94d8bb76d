// A program that only has to link: the library under test is linked whole.
int main() { return 0; }
