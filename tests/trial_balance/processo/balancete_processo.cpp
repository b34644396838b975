// One balance computation in a process of its own:
//   balancete_processo <database> <user> <password> <account mask> <period> <entity> <wait s> <hold ms>
// Once the computation holds its period it prints "TRAVADO" and keeps it <hold ms> more. It ends
// with "OK", "OCUPADO: <message>" (exit 3) or "ERRO: <message>" (exit 1).
#include "core/data/FDConnection.h"
#include "core/text/GlobaisDM.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 9) {
        std::fprintf(stderr, "uso: balancete_processo <banco> <usuario> <senha> <mascara> <mes> <entidade> "
                             "<espera s> <segura ms>\n");
        return 2;
    }
    try {
        AplicaMascaraConta(QString::fromLocal8Bit(argv[4]));
        TFDConnection conexao;
        conexao.DatabaseName = QString::fromLocal8Bit(argv[1]);
        conexao.UserName = QString::fromLocal8Bit(argv[2]);
        conexao.Password = QString::fromLocal8Bit(argv[3]);
        conexao.Open();
        TDmBalanceteAUDESP balancete(conexao);
        balancete.EsperaTravaSegundos = std::atoi(argv[7]);
        const int segura = std::atoi(argv[8]);
        bool avisou = false;
        balancete.OnProgresso = [&](const QString& texto, int, int) {
            if (avisou || texto != QLatin1String("Salvando..."))
                return;
            avisou = true;
            std::printf("TRAVADO\n");
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(segura));
        };
        balancete.CALCULA_BALANCETE(std::atoi(argv[5]), 0, QString::fromLocal8Bit(argv[6]));
        std::printf("OK\n");
        return 0;
    } catch (const EBalanceteOcupado& e) {
        std::printf("OCUPADO: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::printf("ERRO: %s\n", e.what());
        return 1;
    }
}
