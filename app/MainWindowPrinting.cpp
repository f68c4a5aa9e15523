#include "MainWindow.h"

#include "GLWidget.h"
#include "PrintLayout.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

void MainWindow::s_printimage()
{
    QPrinter printer(QPrinter::ScreenResolution);
    if (choosePrinter(&printer))
        printImage(&printer);
}

void MainWindow::s_printtext()
{
    QPrinter printer(QPrinter::ScreenResolution);
    if (choosePrinter(&printer))
        printText(&printer);
}

void MainWindow::printImage(QPrinter* printer)
{
    // Set after the dialog: the picture always prints landscape.
    printer->setPageOrientation(QPageLayout::Landscape);
    QImage image = glWidget->grabFramebuffer();
    if (image.isNull())
        return;
    // One window unit per image pixel, whatever the screen's pixel ratio.
    image.setDevicePixelRatio(1.0);
    QPainter painter(printer);
    const QRect area = painter.viewport();
    const QSize size = printedImageSize(area.size(), image.size());
    painter.setViewport(area.x(), area.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
    painter.end();
}

void MainWindow::printText(QPrinter* printer)
{
    QString text;
    QTextStream stream(&text);
    writeTextStream(&stream);
    stream.flush();
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    // Fixed pitch alone leaves Qt 6 with the proportional default family; the
    // platform's fixed font names one that is.
    format.setFontFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    format.setFontFixedPitch(true);
    format.setFontPointSize(9.0);
    cursor.insertText(text, format);
    document.print(printer);
}

bool MainWindow::choosePrinter(QPrinter* printer)
{
    QPrintDialog dialog(printer, this);
    return dialog.exec() == QDialog::Accepted;
}
