/* The yardstick of the start-up figure: a C program that writes its one argument to the terminal
   and waits, as a program that shows its first screen and waits for a key. */
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc > 1 && write(1, argv[1], strlen(argv[1])) < 0) return 1;
  pause();
  return 0;
}
