// qz3setup: the full-screen installer. Starts the trace, runs the installer, stops the trace.
int main() { return 0; }
