// A deliberately wrong core source: the layering check must reject it.
#include <QString>
#include <QWidget>
