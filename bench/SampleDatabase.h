// What the database benchmarks share: their options, the sample database of
// many contacts (made by tools/gencontacts when it is not there yet), running
// a helper program, and medians.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Runs a program to its end and returns how long it took in seconds; its
// standard output goes to /dev/null when asked. A failing program ends the
// benchmark.
inline double runProgram(const std::vector<std::string>& args, bool quiet = false) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (quiet)
            if (FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0].c_str());
        std::exit(1);
    }
    return t;
}

struct Options {
    std::string database;
    long rows = 100000;
    int runs = 5;
};

// --db FILE, --rows N, --runs R. Without --db the sample database of N
// contacts in the temporary folder is used, made first when missing.
inline Options parseOptions(int argc, char** argv, int defaultRuns) {
    Options o;
    o.runs = defaultRuns;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--db") o.database = argv[i + 1];
        else if (a == "--rows") o.rows = std::strtol(argv[i + 1], nullptr, 10);
        else if (a == "--runs") o.runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (o.database.empty()) {
        namespace fs = std::filesystem;
        o.database = (fs::temp_directory_path() / ("kelvaro-bench-" + std::to_string(o.rows) + ".mdb")).string();
        if (!fs::exists(o.database)) {
            std::printf("making %s with %ld contacts...\n", o.database.c_str(), o.rows);
            runProgram({GENCONTACTS, SCHEMA_SQL, o.database, std::to_string(o.rows)});
        }
    }
    return o;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
