int rivo_main() { return 0; }
