// pixaro_bench_qtcore: the least a program built on Qt's core library does,
// starting the library and its application object and ending. Set beside
// the converter, it shows what any such program costs before its own work.
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    return 0;
}
