#pragma once

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

// A property that must hold for every input: when it does not, the fuzzer must see a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Translations and a few Qt services want an application object; one is made once.
inline void FuzzSetUp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "cuvarium-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}
