#ifndef HISTORYTEXTLABEL_H
#define HISTORYTEXTLABEL_H

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QStaticText>

class QPainter;

// A label of the draw history, which every draw refills with the same few texts: it shares their size
// hints and laid-out texts with all history labels instead of working them out anew at each draw.
class HistoryTextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HistoryTextLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Sets the text without asking for a repaint: the row repaints as a whole after its refill.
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
