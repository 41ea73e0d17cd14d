#pragma once
#include <QDialog>
#include <QImage>
#include <QList>

class QLabel;

// The message box's window: borderless, the darkened copy of the screen behind
// it as its background, a picture on the left, the message in white and one
// strip of clickable captions below. A caption answers the box when clicked,
// or from the keyboard: Tab steps through the captions, Enter or Space
// answers the one with the focus (the first when the box opens), and Esc
// answers the cancel caption of a box that has one. Any other close is
// refused while the box is unanswered.
class frmMsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget *parent = nullptr);
    ~frmMsgBox() override;

    QLabel *laMesse = nullptr;
    QLabel *imgIco(int index) const;     // 0 to 8, nullptr outside
    QWidget *picButton(int index) const; // 0 to 5, nullptr outside

    // The persistent bitmap drawn under the labels.
    void setBackground(const QImage &image);
    QImage background() const { return m_background; }

    // A caption's click: the answer becomes the box's result and the box closes.
    void answer(qint32 result);

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QLabel *> m_icons;
    QList<QWidget *> m_strips;
    QImage m_background;
};
