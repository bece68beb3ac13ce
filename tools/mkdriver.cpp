// Placeholder until the driver file writer lands.
int main() { return 0; }
