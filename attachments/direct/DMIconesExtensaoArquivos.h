#pragma once
#include <QPixmap>
#include <QString>
#include <QStringList>

// The known extensions in icon order; Desconhecido (20) stands for any other.
enum class TExtensaoArquivo {
    AI,
    AVI,
    CSS,
    CSV,
    DOC,
    EXE,
    HTML,
    ISO,
    JPG,
    JS,
    JSON,
    MP3,
    MP4,
    PDF,
    PNG,
    PPT,
    PSD,
    RTF,
    SVG,
    TXT,
    Desconhecido,
    XLS,
    XML,
    ZIP
};

// Maps a file extension to its icon, in the six sizes the window uses (16 to 256 pixels).
class TDMIconesExtensaoArquivos {
public:
    TDMIconesExtensaoArquivos();
    // Index of the extension (with its dot, any letter case); 20 when unknown.
    int GetIndexExntesaoArquivo(const QString& extensao) const;
    // The icon of an index at one of the sizes 16, 24, 32, 64, 128, 256.
    QPixmap Icone(int indice, int tamanho) const;
    // The icon of a file name's extension.
    QPixmap IconeArquivo(const QString& nomeArquivo, int tamanho) const;

private:
    QStringList FArrayExtensoes;
};
