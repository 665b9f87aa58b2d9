// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/page_frame.h"

#include "ui/kit/top_bar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumedra {

PageFrame addBarAndScroll(QWidget *page, TopBar *bar)
{
    // A resizable widget makes the canvas follow the viewport's size instead of keeping its own
    // size hint.
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget(scroll);
    // Matches the theme rule that paints widgets with surface="true" in the surface colour.
    canvas->setProperty("surface", true);
    scroll->setWidget(canvas);

    // Zero margins and spacing put the bar flush on top; the stretch of 1 gives the scroll area
    // all remaining height.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
    return {scroll, canvas};
}

void centreCardOnCanvas(QWidget *canvas, QWidget *card)
{
    auto *canvasLayout = new QVBoxLayout(canvas);
    canvasLayout->setContentsMargins(24, 24, 24, 24);
    // Stretch factors 1, 10 and 1 give the card roughly 10/12 of the width inside the 24-pixel
    // margins; the vertical stretch below keeps it at the top.
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(card, 10);
    centre->addStretch(1);
    canvasLayout->addLayout(centre);
    canvasLayout->addStretch(1);
}

void takeOutWidgetsLater(QLayout *layout)
{
    // takeAt(0) removes the item it returns, so the loop ends on the null it gives once the layout
    // is empty; items without a widget, such as spacers, are only deleted as items.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Hiding and unparenting take the widget off screen and out of its parent at once;
            // deleteLater defers its destruction to the event loop.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace lumedra
