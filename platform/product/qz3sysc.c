/* The instance's listener: binds the instance's TCP port, detaches, and accepts connections until it is stopped.
 */
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

static int usage(void) {
  fprintf(stderr, "usage: qz3sysc -i INSTANCE -p PORT -f PIDFILE\n");
  return 2;
}

int main(int argc, char **argv) {
  const char *instance = NULL, *pidFile = NULL;
  long port = 0;
  int option;
  while ((option = getopt(argc, argv, "i:p:f:")) != -1) {
    char *end;
    switch (option) {
      case 'i': instance = optarg; break;
      case 'f': pidFile = optarg; break;
      case 'p':
        errno = 0;
        port = strtol(optarg, &end, 10);
        if (errno != 0 || *end != '\0' || end == optarg || port < 1 || port > 65535) {
          fprintf(stderr, "qz3sysc: invalid port \"%s\"\n", optarg);
          return 2;
        }
        break;
      default: return usage();
    }
  }
  if (instance == NULL || pidFile == NULL || port == 0 || optind != argc) return usage();

  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  struct sockaddr_in address = {
      .sin_family = AF_INET, .sin_port = htons((uint16_t)port), .sin_addr.s_addr = htonl(INADDR_ANY)};
  if (listener < 0 || setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(listener, (struct sockaddr *)&address, sizeof address) != 0 || listen(listener, 16) != 0) {
    fprintf(stderr, "qz3sysc: cannot listen on port %ld: %s\n", port, strerror(errno));
    return 1;
  }
  int pidFd = open(pidFile, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (pidFd < 0) {
    fprintf(stderr, "qz3sysc: cannot write %s: %s\n", pidFile, strerror(errno));
    return 1;
  }
  fflush(NULL);
  pid_t child = fork();
  if (child < 0) {
    fprintf(stderr, "qz3sysc: cannot start: %s\n", strerror(errno));
    return 1;
  }
  if (child > 0) {
    /* The pid file is whole before the starter goes on, so that a stop right after finds it. */
    char text[32];
    int length = snprintf(text, sizeof text, "%ld\n", (long)child);
    if (write(pidFd, text, (size_t)length) != length || close(pidFd) != 0) {
      kill(child, SIGTERM);
      unlink(pidFile);
      fprintf(stderr, "qz3sysc: cannot write %s\n", pidFile);
      return 1;
    }
    return 0;
  }

  close(pidFd);
  setsid();
  if (chdir("/") != 0) _exit(1);
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (null > 2) close(null);
  }
  signal(SIGPIPE, SIG_IGN);
  char greeting[128];
  int length = snprintf(greeting, sizeof greeting, "QZ3 6.1 instance %s\n", instance);
  if (length < 0) length = 0;
  if ((size_t)length >= sizeof greeting)
    length = (int)sizeof greeting - 1; /* a cut greeting, never past the buffer */
  for (;;) {
    int connection = accept4(listener, NULL, NULL, SOCK_CLOEXEC);
    if (connection < 0) continue;
    ssize_t ignored = write(connection, greeting, (size_t)length);
    (void)ignored;
    close(connection);
  }
}
