#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Selection table (mtbGerarArquivos): one row per layout check box of the screen, rebuilt before
// every run. Arquivo is the layout key (the check box's name from its third character).
class TSelecaoArquivos {
public:
    struct Linha {
        QString Arquivo; // layout key, at most 50 characters
        QString Gerar;   // "S" or "N"
    };

    void Limpa() { m_linhas.clear(); }
    // Adds a row, or replaces the flag of a key already present.
    void Adiciona(const QString& arquivo, bool gerar);
    // The row of a key (exact match), or nullptr when the key is not listed.
    const Linha* Localiza(const QString& arquivo) const;
    // True only for a listed key whose Gerar is "S".
    bool Selecionado(const QString& arquivo) const;
    const std::vector<Linha>& Linhas() const { return m_linhas; }
    int RecordCount() const { return int(m_linhas.size()); }

private:
    std::vector<Linha> m_linhas;
};
