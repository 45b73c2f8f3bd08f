// qz3rspsetup: the unattended installer driven by /tmp/.qz3inst.rsp.
int main() { return 0; }
