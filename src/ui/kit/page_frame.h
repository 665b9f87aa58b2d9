// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

class QLayout;
class QScrollArea;
class QWidget;

namespace lumedra {

class TopBar;

/// A full-window page's body: its top bar over a borderless scroll area.
struct PageFrame {
    QScrollArea *scroll;
    QWidget *canvas; ///< the scrolled widget, in the surface colour; the caller fills it
};

/// Lays out @p bar and a new scroll area in @p page and answers the area and its canvas.
PageFrame addBarAndScroll(QWidget *page, TopBar *bar);

/// Centres @p card across @p canvas, at the top, with the forms' 24-pixel margins.
void centreCardOnCanvas(QWidget *canvas, QWidget *card);

/// Empties @p layout of a list that is about to be rebuilt: its widgets leave at once and are
/// deleted later, because one of them may be the sender of the action that led here.
void takeOutWidgetsLater(QLayout *layout);

} // namespace lumedra
