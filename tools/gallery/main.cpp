#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>

#include <cstdio>

// velk-gallery --screen <name> --state <state> [--lang xx] [--size WxH] --out file.png
// Renders one screen in one state offscreen, for review.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("Screen name."), QStringLiteral("name"));
    QCommandLineOption state(QStringLiteral("state"), QStringLiteral("State name."), QStringLiteral("state"));
    QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Language code."), QStringLiteral("code"),
                            QStringLiteral("ru"));
    QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"),
                            QStringLiteral("1280x800"));
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file."), QStringLiteral("file"));
    parser.addOptions({screen, state, lang, size, out});
    parser.process(app);

    std::fprintf(stderr, "velk-gallery: no screen named \"%s\"\n", qPrintable(parser.value(screen)));
    return 2;
}
