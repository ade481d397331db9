#ifndef TARGETCHECKBOX_H
#define TARGETCHECKBOX_H

#include <QCheckBox>
#include <QString>

// The check box of one group-chat window in the send dialog. It takes the width its list gives it:
// a title longer than that is shortened in the middle, where two groups' titles most often differ
// least, and shown whole as the box's tool tip.
class TargetCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TargetCheckBox(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTitle();

    QString m_title;
};

#endif // TARGETCHECKBOX_H
