// SPDX-License-Identifier: GPL-3.0-or-later
// The reference: a bare Qt Widgets window of the game's size, 954 x 607, that paints
// one plain frame. Same modes as the game's program (probe.h).
#include "probe.h"

#include <QApplication>
#include <QPainter>

namespace {

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xE8, 0xF5, 0xE0)); }
};

} // namespace

int main(int argc, char** argv)
{
    bench::Mode mode = bench::take_mode(argc, argv);
    QApplication app(argc, argv);
    BareWindow window;
    window.setFixedSize(954, 607);
    bench::watch(window, mode);
    window.show();
    return QApplication::exec();
}
