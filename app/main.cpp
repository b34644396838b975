#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("VORM - Prestação de Contas TCE-RO"));
    w.show();
    return app.exec();
}
