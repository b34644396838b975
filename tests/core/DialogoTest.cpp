// Every box goes through one seam, which gives the user the common system and engine reasons in
// Portuguese whichever routine built the message.
#include "core/Dialogo.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(Dialogo, MotivosEmInglesChegamEmPortugues) {
    QStringList vistas;
    const TRespondeDialogo antigo = DefineRespondeDialogo([&](const TPedidoDialogo& p) {
        vistas << p.texto;
        return int(mrOk);
    });
    struct Caso {
        QString texto, esperado;
    };
    const Caso casos[] = {
        {"Não foi possível gravar o arquivo /x/a.xml: Read-only file system",
         "Não foi possível gravar o arquivo /x/a.xml: o disco é somente leitura"},
        {"Falha ao gravar: No space left on device", "Falha ao gravar: não há espaço livre no disco"},
        {"Texto já em português: nada muda", "Texto já em português: nada muda"},
    };
    for (const Caso& c : casos) {
        vistas.clear();
        MostraMensagem(c.texto);
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_EQ(vistas[0], c.esperado);
    }
    DefineRespondeDialogo(antigo);
}
