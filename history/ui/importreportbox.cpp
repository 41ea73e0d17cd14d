/*
 * Shows an import's closing text modally, choosing its form by length: tell() sends short texts to
 * the program's message box and long ones to this dialog. needed() decides by counting '\n'
 * against kBoxLines. The constructor puts a style icon beside a word-wrapped, selectable label
 * inside a vertically scrolling area, with a default OK button that accepts. It then sizes and
 * centres the dialog from the font and the screen's free area.
 */
#include "importreportbox.h"

#include "usermsgbox.h"
#include "vbfont.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The lines a message box shows before its text would be cut.
constexpr int kBoxLines = 15;

} // namespace

ImportReportBox::ImportReportBox(const QString &text, int style, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportReportBox"));
    setModal(true);
    setWindowTitle(QCoreApplication::applicationName());
    setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    auto *icon = new QLabel(this);
    // 16 gives the critical icon and 48 the warning icon; every other value, 64 included, gives
    // the information icon.
    const QStyle::StandardPixmap pixmap = style == 16   ? QStyle::SP_MessageBoxCritical
                                          : style == 48 ? QStyle::SP_MessageBoxWarning
                                                        : QStyle::SP_MessageBoxInformation;
    icon->setPixmap(this->style()->standardIcon(pixmap).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    // A file's name is shown as it is, never read as markup.
    lblText->setTextFormat(Qt::PlainText);
    // CRLF becomes a single LF, so each line breaks once, as needed() counts it.
    lblText->setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    lblText->setWordWrap(true);
    lblText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblText->setContentsMargins(4, 4, 4, 4);

    scrText = new QScrollArea(this);
    scrText->setObjectName(QStringLiteral("scrText"));
    scrText->setWidget(lblText);
    // The label follows the area's width and wraps to it, with no horizontal scroll bar, so only
    // vertical scrolling is ever needed.
    scrText->setWidgetResizable(true);
    scrText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(scrText, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // Wide enough for a line of a file and its cause, as tall as a third of
    // the lines would need, never beyond the screen.
    QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a 1024×768 area is assumed.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Example: average width 7 px and spacing 15 px on a 1920×1040 area give min(630, 1728) = 630
    // wide and min(440, 832) = 440 tall.
    const int width = std::min(lblText->fontMetrics().averageCharWidth() * 90, room.width() * 9 / 10);
    const int height = std::min(lblText->fontMetrics().lineSpacing() * 24 + 80, room.height() * 8 / 10);
    resize(width, height);
    move(room.center() - QPoint(width / 2, height / 2));
}

bool ImportReportBox::needed(const QString &text)
{
    // Example: 15 lines hold 14 newlines, so they still go to the message box; 16 lines come here.
    return text.count(QLatin1Char('\n')) >= kBoxLines;
}

void ImportReportBox::tell(const QString &text, int style, QWidget *parent)
{
    if (!needed(text)) {
        userMsgBox(text, style);
        return;
    }
    // The box lives on the stack; exec() returns once OK or Escape closes it.
    ImportReportBox box(text, style, parent);
    box.exec();
}
