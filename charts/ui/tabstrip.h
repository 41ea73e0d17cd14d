#pragma once
#include "vbfont.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

// A tab strip whose tabs wrap onto as many rows as their captions need, each
// tab carrying a Tag. Clicking a tab selects it; the left and right arrow keys
// move the selection. `released` follows a mouse release on a tab and
// `keyReleased` a key release, so the owner brings the matching page forward.
class TabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr);

    // Lays the tabs out in `rows` rows, filled from the first.
    int addTab(const QString &caption, const QString &tag);
    void setRows(int rows);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString tabTag(int index) const;
    QString tabText(int index) const;
    QAbstractButton *tab(int index) const;
    // Sets the captions a little smaller until every row fits the strip's width.
    void fitCaptions(double smallest = VbFont::smallestPoints);

signals:
    void released();
    void keyReleased(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();

    QButtonGroup *m_group;
    QVBoxLayout *m_rowsLayout;
    QStringList m_tags;
    int m_rows = 1;
};
