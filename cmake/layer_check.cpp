// The program of a layer check: it does nothing; linking it is the check (cmake/Project.cmake).
int main() { return 0; }
