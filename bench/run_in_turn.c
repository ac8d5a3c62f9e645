/* run_in_turn RUNS COMMAND... [-- COMMAND...]...: runs the commands one after the other, RUNS
   times over, their output to /dev/null, and prints each one's median wall time in milliseconds,
   one per line. Taking turns, the commands meet the same machine: on one whose speed drifts from
   minute to minute, timing one command's runs and then the other's compares two moments. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int byValue(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    enum { MaxCommands = 8 };
    if (argc < 3 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: run_in_turn RUNS COMMAND... [-- COMMAND...]...\n");
        return 2;
    }
    int runs = atoi(argv[1]), count = 1;
    char** commands[MaxCommands] = {argv + 2};
    for (int i = 2; i < argc; ++i)
        if (strcmp(argv[i], "--") == 0) {
            if (count == MaxCommands) {
                fprintf(stderr, "run_in_turn: at most %d commands\n", MaxCommands);
                return 2;
            }
            argv[i] = NULL;
            commands[count++] = argv + i + 1;
        }
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    double* times = malloc(sizeof(double) * (size_t)runs * (size_t)count);
    if (!times) return 1;
    for (int r = 0; r < runs; ++r)
        for (int c = 0; c < count; ++c) {
            pid_t child;
            int status;
            double start = nowMs();
            if (posix_spawnp(&child, commands[c][0], &quiet, NULL, commands[c], environ) != 0 ||
                waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                fprintf(stderr, "run_in_turn: %s failed\n", commands[c][0]);
                return 1;
            }
            times[(size_t)c * (size_t)runs + (size_t)r] = nowMs() - start;
        }
    for (int c = 0; c < count; ++c) {
        double* mine = times + (size_t)c * (size_t)runs;
        qsort(mine, (size_t)runs, sizeof(double), byValue);
        printf("%.3f\n", mine[runs / 2]);
    }
    return 0;
}
