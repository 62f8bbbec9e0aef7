// SPDX-License-Identifier: MIT
// The focus ring drawn around a button on the panel beneath it, repainted as the focus comes and
// goes.
#include "window/panel.h"

#include "window/palette.h"

#include <QApplication>
#include <QPainter>

#include <utility>

namespace {

// Around an orange button the ring leaves a gap of the panel.
constexpr int FOCUS_RING_GAP = 1;

} // namespace

Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (ringed.contains(old) || ringed.contains(now))
            update();
    });
}

void Panel::ring_focus_of(QList<QWidget*> buttons) { ringed = std::move(buttons); }

void Panel::paintEvent(QPaintEvent*)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !ringed.contains(focused))
        return;
    const QRect button(mapFrom(window(), focused->mapTo(window(), QPoint())), focused->size());
    const int gap = FOCUS_RING_GAP;
    const int outside = FOCUS_RING_GAP + FOCUS_RING_WIDTH;
    QPainter painter(this);
    painter.setClipRegion(QRegion(button.adjusted(-outside, -outside, outside, outside))
                              .subtracted(button.adjusted(-gap, -gap, gap, gap)));
    painter.fillRect(rect(), QColor(QLatin1String(FOCUS_RING)));
}
