// Races on one counter of our own: a thread of ours writes it while the window's
// thread writes it from a Qt timer, inside Qt's event loop. The ThreadSanitizer
// build must report it even with the suppressions of the test command in force.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <thread>

namespace {
int Counter = 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::thread other([] {
        for (int k = 0; k < 100000; ++k)
            ++Counter;
    });
    QTimer::singleShot(0, &app, [&] {
        for (int k = 0; k < 100000; ++k)
            ++Counter;
        other.join();
        std::printf("counted %d\n", Counter);
        app.quit();
    });
    return app.exec();
}
