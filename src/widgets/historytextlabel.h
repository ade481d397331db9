#ifndef HISTORYTEXTLABEL_H
#define HISTORYTEXTLABEL_H

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QStaticText>

class QPainter;

// A label of the draw history. Every draw refills the history's labels, and each new text makes the
// layout ask for the label's size hints, which QLabel computes by laying the text out anew. The
// history shows few distinct texts (digits, three-digit periods), so the hints are kept per text,
// font, object name (by which the list's style sheet styles them), own style sheet and alignment and
// shared by all history labels, whose margin and indent stay at their defaults. For the same reason the texts
// are painted from laid-out static texts shared by all history labels, so that a repaint after a draw does
// not shape the digits again, and a label inside a window paints its own background, only where it can be
// seen: the style sheets of the history give its labels a fully transparent background, which Qt would fill
// all the same.
class HistoryTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HistoryTextLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Sets the text without asking for a repaint of the label: a history row repaints once after a
    // refill, so that a draw leaves the window's repaint one region per row to walk, not one per
    // label of all 50 rows, seen or not.
    void setTextUnpainted(const QString& text);

    struct Look
    {
        QString text;
        QString objectName;
        QString styleSheet;
        QFont font;
        int alignment;
        bool operator==(const Look& other) const
        {
            return font == other.font && alignment == other.alignment && text == other.text &&
                   objectName == other.objectName && styleSheet == other.styleSheet;
        }
    };

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Hints
    {
        QSize size;
        QSize minimum;
    };
    const Hints& hints() const;
    void paintBackground(QPainter& painter) const;

    static QHash<Look, Hints> s_hints;
    static QHash<QPair<QString, QFont>, QStaticText> s_texts;
};

uint qHash(const HistoryTextLabel::Look& look, uint seed = 0);

#endif // HISTORYTEXTLABEL_H
