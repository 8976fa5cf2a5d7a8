// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to put a window on the screen, with the same size as the client's and
// the same signal at its first paint.

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0xF4, 0xF5, 0xF7));
        if (m_painted)
            return;
        m_painted = true;
        // After the pass, as the client says it.
        QTimer::singleShot(0, this, [] {
            std::fprintf(stderr, "painted: BareWindow\n");
            std::fflush(stderr);
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
