// qz3setup: the full-screen installer, not written yet. Today it returns 0 at once: no trace,
// no screen, no change to the system.
int main() { return 0; }
