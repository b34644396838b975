/*
 * Writes the SQL conditions that select rows by funding source, for the state in m_uf and the
 * exercise in m_ano; it builds text only and runs no query. Transferencias, Vinculos and Recurso
 * each define a lambda that turns an option number into a condition and pass it to Lista, which
 * fills a check list, joins the ticked options with OR, or returns a single option.
 * RecursosOrdinarios works from a table of states instead. Aliases go through Prefixo before any
 * SQL is written, and Recurso uses Lado to phrase the same rule for the current year and for
 * earlier years' payables.
 */
#include "chart_of_accounts/FiltroFonte.h"

#include <QRegularExpression>
#include <QStandardItemModel>
#include <functional>
#include <stdexcept>

namespace {

// The position of a caption is its option number: Lista calls condicao(i) for row i and
// DescricaoFonteRecurso indexes the same table. Reordering or inserting here must go together with
// the fr constants and the count of 16 given in Recurso.
const char* const descricoesRecurso[] = {
    "Ensino Infantil - Creche (R.Próprios-25%)",
    "Ensino Infantil - Pré-Escola (R.Próprios-25%)",
    "Ensino Fundamental (R.Próprios-25%)",
    "Ensino Vinculado (100%)",
    "Fundeb Prof. Educação Básica - Infantil - Creche",
    "Fundeb Prof. Educação Básica - Infantil - Pré-Escola",
    "Fundeb Prof .Educação Básica - Fundamental",
    "Fundeb Outros - Infantil - Creche",
    "Fundeb Outros - Infantil - Pré-Escola",
    "Fundeb Outros - Fundamental",
    "COVID-19",
    "Saúde (R.Próprios-15%)",
    "Saúde Vínculado(100%)",
    "Recurso não Vinculado",
    "Transf.União Emenda Parlam. individual",
    "Transf.União Emenda Parlam. bancada",
};

// Positions 0 to 7 match the cases in Vinculos, whose build and fill options, 8 and 9, follow
// directly after them.
const char* const descricoesVinculos[] = {
    "Ensino R.Próprios (25%)",
    "Ensino Vinculado (100%)",
    "Fundeb Magistério",
    "Fundeb Outros",
    "COVID-19",
    "Saúde R.Próprios (15%)",
    "Saúde Vínculado (100%)",
    "Recurso não Vinculado",
};

// Positions 0 to 2 match the cases in Transferencias; a fourth caption would collide with its
// build option, 3.
const char* const descricoesTransferencias[] = {
    "COVID-19",
    "Transf.União Emenda Parlam. individual",
    "Transf.União Emenda Parlam. bancada",
};

// The alias is written into the SQL, so it must be a name and nothing else.
QString Prefixo(const QString& alias) {
    // Blanks around the name are dropped and a blank alias gives an empty prefix, which leaves the
    // columns unqualified: " A " becomes "A.", while "A;B" throws std::invalid_argument.
    const QString nome = alias.trimmed();
    if (nome.isEmpty())
        return {};
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identificador.match(nome).hasMatch())
        throw std::invalid_argument(
            QStringLiteral("Apelido de tabela inválido: %1").arg(alias).toStdString());
    return nome + QLatin1Char('.');
}

// (X.COL LIKE 'p1' OR X.COL LIKE 'p2' ...)
QString Like(const QString& coluna, const QStringList& padroes) {
    // In the patterns "_" stands for exactly one character, so '_.500%' takes 1.500 and 2.500
    // alike while '1.500%' takes only the first. The list must not be empty, or the result is
    // "()". The closing parenthesis is the last character, which callers rely on when they chop it
    // to add another alternative.
    QStringList partes;
    for (const QString& p : padroes)
        partes.append(coluna + QStringLiteral(" LIKE '") + p + QLatin1Char('\''));
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// True for a row whose link group and code are marked COVID19 in vincodigo, in any letter case.
// The prefix x already carries its dot.
QString Covid(const QString& x) {
    return QStringLiteral("exists (select z.vingrupo from vincodigo z where z.vingrupo = %1vingrupo and "
                          "z.vincodigo = %1vincodigo and upper(z.filtropadrao) = 'COVID19')")
        .arg(x);
}

// The counterpart of Covid by event code; CovidRecurso uses it only with the payables prefix.
QString Evento(const QString& x) {
    return QStringLiteral("exists (select z.evgrupo from evcodigo z where z.evgrupo = %1evgrupo and "
                          "z.evcodigo = %1evcodigo and upper(z.filtropadrao) = 'COVID19')")
        .arg(x);
}

// The check-list protocol: fill with the captions, build from the ticked entries, or one option.
QString Lista(int opcao, int monta, int preenche, const char* const* descricoes, int quantas,
              QStandardItemModel* lista, const QList<int>* valores,
              const std::function<QString(int)>& condicao) {
    QString texto;
    // Filling yields no condition, so the caller gets an empty text; a null list is accepted and
    // nothing happens.
    if (opcao == preenche) {
        if (lista) {
            lista->clear();
            for (int i = 0; i < quantas; ++i) {
                // appendRow hands the item to the model, which deletes it on the next clear.
                auto* item = new QStandardItem(QString::fromUtf8(descricoes[i]));
                item->setCheckable(true);
                item->setCheckState(Qt::Unchecked);
                lista->appendRow(item);
            }
        }
        return {};
    }
    if (opcao == monta) {
        QStringList partes;
        // Values given by the caller win over the ticks, even when the list of values is empty;
        // the model is then not read at all.
        if (valores) {
            for (int valor : *valores) {
                // A number outside the captions would give an empty part and leave a stray OR in
                // the joined text, so it is skipped.
                if (valor >= 0 && valor < quantas)
                    partes.append(condicao(valor));
            }
        } else if (lista) {
            for (int i = 0; i < lista->rowCount(); ++i) {
                const QStandardItem* item = lista->item(i);
                // item() returns null for a cell that was never set.
                if (item && item->checkState() == Qt::Checked)
                    partes.append(condicao(i));
            }
        }
        texto = partes.join(QStringLiteral(" OR "));
    } else {
        texto = condicao(opcao);
    }
    // The outer parentheses keep the ORs together when the caller joins the text with AND. Nothing
    // ticked, or an unknown option, gives an empty text rather than "()", so the caller must test
    // for it before adding an AND.
    return texto.trimmed().isEmpty() ? QString() : QLatin1Char('(') + texto + QLatin1Char(')');
}

} // namespace

QString DescricaoFonteRecurso(int opcao) {
    // An option without a caption, such as the build and fill ones, gives an empty text instead of
    // reading past the table.
    if (opcao < 0 || opcao >= int(std::size(descricoesRecurso)))
        return {};
    return QString::fromUtf8(descricoesRecurso[opcao]);
}

QString FiltrosFonte::RecursosOrdinarios(const QString& alias) const {
    Prefixo(alias); // checks the name
    const QString a = alias;
    // `ufs` holds the states that share a rule, separated by blanks. `texto` starts with the dot
    // because it is put right after the alias, and it closes the parentheses opened where the row
    // is used.
    struct Estado {
        const char* ufs;
        const char* texto;
    };
    // The cast compares numbers, so leading zeros in the code or in the list make no difference:
    // '01' and '1' both match 1. For MT and alias A the result is " ( CAST(A.FONCODIGO AS INTEGER)
    // IN (0,1) ) ".
    static const Estado estados[] = {
        {"BA", ".FONCODIGO AS INTEGER) IN (0,01) ) "},
        {"CE", ".FONCODIGO AS INTEGER) IN (1) ) "},
        {"MT MS", ".FONCODIGO AS INTEGER) IN (0,1) ) "},
        {"PA", ".FONGRUPO AS INTEGER) IN (1,3) ) "},
        {"PI RR", ".FONGRUPO AS INTEGER) IN (1,901) ) "},
        {"SP", ".FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
        {"RS", ".FONCODIGO AS INTEGER) IN (0001,0020) ) "},
        {"MG", ".VINGRUPO AS INTEGER) IN (000,001) ) "},
        {"AM", ".FONCODIGO AS INTEGER) IN (010) ) "},
        {"AP MA RO", ".FONCODIGO AS INTEGER) IN (00,01) ) "},
        {"RN", ".FONCODIGO AS INTEGER) IN (00,000) ) "},
        {"PB", ".FONCODIGO AS INTEGER) IN (00,001,111) ) "},
        {"RJ", ".FONCODIGO AS INTEGER) IN (0,00,11) ) "},
        {"TO", ".FONCODIGO AS INTEGER) IN (00) ) "},
    };
    // This state needs a second test, on the link group, for the codes 90 to 93, which the
    // one-column table cannot express.
    if (m_uf == QLatin1String("GO")) {
        const QString x = a + QLatin1Char('.');
        return QStringLiteral(
                   "((CAST(%1FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR (CAST(%1FONCODIGO AS INTEGER) "
                   "IN (90,91,92,93) AND %1VINGRUPO IN ('024','028','032')))")
            .arg(x);
    }
    // A state that is not listed ends the same way, with an empty text, so the caller must handle
    // the absence of a filter.
    if (m_uf.size() != 2)
        return {};
    for (const Estado& e : estados) {
        // The list is split and compared whole, so "MT MS" matches MT or MS but no other pair of
        // its letters.
        if (QString::fromLatin1(e.ufs).split(QLatin1Char(' ')).contains(m_uf))
            return QStringLiteral(" ( CAST(") + a + QString::fromLatin1(e.texto);
    }
    return {};
}

namespace {

// COVID-19 money as each state's court marks it.
QString CovidPorEstado(const QString& uf, const QString& x, bool comAlias, int ano) {
    // MT and RS mark this money by FONRO, but that test is used only when comAlias is set; without
    // it they fall through to the link-code test that the remaining states use. SP and RN widen
    // that test with one more group or code.
    QString c;
    if (uf == QLatin1String("MT") && comAlias)
        c = QStringLiteral("(%1FONRO IN (72000,73000,74000,75000,76000,77000,80000))").arg(x);
    else if (uf == QLatin1String("RS") && comAlias)
        c = QStringLiteral("(%1FONRO IN (3140,3150,3160))").arg(x);
    else if (uf == QLatin1String("SP"))
        c = QStringLiteral("((%1) OR (%2vingrupo = '312'))").arg(Covid(x), x);
    else if (uf == QLatin1String("RN"))
        c = QStringLiteral("((%1) OR (%2FONCODIGO = '919'))").arg(Covid(x), x);
    else
        c = QStringLiteral("(%1)").arg(Covid(x));
    // From 2022 on, sources 602 and 603 count in every state, in addition to the state's own mark.
    // Both arguments go into one arg call, so the text already built is not scanned again for
    // markers.
    if (ano >= 2022)
        c = QStringLiteral("((%1) OR %2FONTE_STN LIKE '_.602%' OR %2FONTE_STN LIKE '_.603%')").arg(c, x);
    return c;
}

} // namespace

QString FiltrosFonte::Transferencias(const QString& alias, int opcao, QStandardItemModel* lista) const {
    const QString a = Prefixo(alias);
    // `a` is captured with its dot, or empty. Without an alias, option 0 uses the link-code test
    // even for MT and RS.
    const auto condicao = [&](int o) -> QString {
        switch (o) {
        case 0:
            return CovidPorEstado(m_uf, a, !a.isEmpty(), m_ano);
        case 1:
            return QStringLiteral("(%1compfr_stn = '3110')").arg(a);
        case 2:
            return QStringLiteral("(%1compfr_stn = '3120')").arg(a);
        default:
            return QString();
        }
    };
    // Option 3 builds from the ticked rows and 4 fills the list; with no values passed, the ticks
    // are the only input.
    return Lista(opcao, 3, 4, descricoesTransferencias, 3, lista, nullptr, condicao);
}

// Classifies rows of a single alias into eight groups. The source numbering changes with the
// exercise: up to 2021 TIPO_MSC separates the uses of source 001, and from 2022 the complement in
// COMPFR_STN separates those of the 500 series. The groups lean on each other, so a pattern moved
// in one case usually has to move in another.
QString FiltrosFonte::Vinculos(const QString& alias, int opcao, QStandardItemModel* lista) const {
    const QString a = Prefixo(alias);
    const QString fonte = a + QStringLiteral("FONTE_STN");
    const int ano = m_ano;
    const auto condicao = [&](int o) -> QString {
        switch (o) {
        case 0:
            // Source 001 counts here only with TIPO_MSC 'ED'; the 'SD' rows go to the health
            // groups and the 'N' rows to the last one. A percent sign followed by a quote is no
            // marker for QString::arg, so the LIKE wildcards survive.
            if (ano <= 2021)
                return QStringLiteral("((%1 LIKE '_.111%') OR (%1 LIKE '_.001%' AND %2TIPO_MSC = 'ED'))")
                    .arg(fonte, a);
            return QStringLiteral("((%1) AND %2COMPFR_STN = '1001')")
                .arg(Like(fonte, {"_.500%", "_.502%", "_.503%"}), a);
        case 1:
            if (ano <= 2021)
                return Like(fonte, {"_.120%", "_.121%", "_.122%", "_.123%", "_.124%", "_.125%", "_.130%",
                                    "_.140%", "_.150%", "_.190%"});
            return Like(fonte, {"_.550%", "_.551%", "_.552%", "_.553%", "_.569%", "_.570%", "_.571%",
                                "_.572%", "_.574%", "_.573%", "_.599%"});
        case 2:
            if (ano <= 2020)
                return Like(fonte, {"_.112%", "_.114%", "_.116.0060%", "_.117.0060%"});
            // 2021 keeps the sources of 2020 and adds 118 and 129.0060; case 3 does the same with
            // 119 and 129.0040.
            if (ano == 2021)
                return Like(fonte,
                            {"_.112%", "_.114%", "_.116.0060%", "_.117.0060%", "_.118%", "_.129.0060%"});
            // From 2022 one family of sources, 54x, serves both this case and the next, and
            // complement 1070 decides between them.
            return QStringLiteral("(%1 LIKE '_.54%' AND %2COMPFR_STN = '1070')").arg(fonte, a);
        case 3:
            if (ano <= 2020)
                return Like(fonte, {"_.113%", "_.115%", "_.116.0040%", "_.117.0040%"});
            if (ano == 2021)
                return Like(fonte,
                            {"_.113%", "_.115%", "_.116.0040%", "_.117.0040%", "_.119%", "_.129.0040%"});
            // COALESCE matters here: a null complement becomes 0, which differs from 1070, so the
            // row lands in this group. A bare comparison with null would drop it from both.
            return QStringLiteral("(%1 LIKE '_.54%' AND COALESCE(%2COMPFR_STN,0) <> 1070)").arg(fonte, a);
        case 4:
            // Passes true for the alias, so MT and RS are tested by FONRO here.
            return CovidPorEstado(m_uf, a, true, ano);
        case 5:
            if (ano <= 2019)
                return QStringLiteral("((%1 like '_.211%') or (%1 like '_.001%' and %2tipo_msc = 'SD'))")
                    .arg(fonte, a);
            // From 2020 only sources starting with 1 belong here; those starting with 2, such as
            // 2.211, are taken by case 6. Up to 2019 the first digit is not looked at.
            if (ano <= 2021)
                return QStringLiteral("((%1 like '1.211%') or (%1 like '1.001%' and %2tipo_msc = 'SD'))")
                    .arg(fonte, a);
            // the complement applies to the three sources, as in every other own-resources group
            return QStringLiteral("((%1) AND COALESCE(%2COMPFR_STN,0) = 1002)")
                .arg(Like(fonte, {"1.500%", "1.502%", "1.503%"}), a);
        case 6: {
            const QStringList antes{"_.212%", "_.213%", "_.214%", "_.215%", "_.220%",
                                    "_.230%", "_.240%", "_.250%", "_.290%"};
            if (ano <= 2019)
                return Like(fonte, antes);
            if (ano <= 2021) {
                QString l = Like(fonte, antes + QStringList{"2.211%", "_.560%"});
                // Removes the closing parenthesis of Like so that one more alternative joins the
                // same OR group; the text added next ends in two parentheses, one for itself and
                // one for the group.
                l.chop(1);
                return l + QStringLiteral(" OR (%1 like '2.001%' and coalesce(%2tipo_msc, 'N') = 'SD'))")
                               .arg(fonte, a);
            }
            // The earmarked sources count whatever their complement, while 2.500, 2.502 and 2.503
            // need complement 1002; the same sources starting with 1 are in case 5.
            return QStringLiteral("(%1 or ((%2) and coalesce(%3COMPFR_STN, '0') = '1002'))")
                .arg(Like(fonte, {"_.622%", "_.621%", "_.600%", "_.601%", "_.631%", "_.632%", "_.633%",
                                  "_.634%", "_.635%", "_.659%", "_.707%"}),
                     Like(fonte, {"2.500%", "2.502%", "2.503%"}), a);
        }
        case 7:
            // A null TIPO_MSC counts as 'N', so source 001 rows with no mark stay in this group.
            if (ano <= 2021)
                return QStringLiteral("(%1CONTA IS NOT NULL and %2 and coalesce(%1tipo_msc, 'N') = 'N')")
                    .arg(a, Like(fonte, {"_.001%", "_.090%", "_.910%"}));
            // The second "_" is a wildcard too: '_.50_%' takes 1.500 to 1.509. A null complement
            // counts as none.
            return QStringLiteral("(%1CONTA IS NOT NULL and %2 and coalesce(%1compfr_stn, '0') = '0')")
                .arg(a, Like(fonte, {"_.50_%", "_.880%"}));
        default:
            return QString();
        }
    };
    return Lista(opcao, 8, 9, descricoesVinculos, 8, lista, nullptr, condicao);
}

namespace {

// One side of a FiltroFonteRecurso condition: the current year on A with A.CFPRO, the payables of
// earlier years on P with P.CFPRO_ANT.
struct Lado {
    QString x;     // "A." or "P."
    QString cfpro; // programme column
    // Tells the payables side, where function and subfunction are cut from the programme column
    // instead of read from columns of their own.
    bool anterior;
    int ano;

    QString fonte() const { return x + QStringLiteral("FONTE_STN"); }

    // Subfunctions 367, 368, 122 and 272 are shared with other stages of schooling, so this is
    // combined with etapa to tell one stage from another.
    QString infantil() const { return Like(cfpro, {"12.365%", "12.367%", "12.368%", "12.122%", "12.272%"}); }
    // 361 and 366 count outright; the shared subfunctions count only when TIPO_VORM is 'EF'. The
    // stage test is thus built in and callers add no etapa.
    QString fundamental() const {
        return QStringLiteral("((%1 LIKE '12.361%' OR %1 LIKE '12.366%') OR (%2 AND %3TIPO_VORM = 'EF'))")
            .arg(cfpro, Like(cfpro, {"12.367%", "12.368%", "12.122%", "12.272%"}), x);
    }
    QString ensinoProprio() const {
        if (ano <= 2021) {
            // Up to 2019 any first digit is accepted for source 111, afterwards only 1; source 001
            // marked 'ED' keeps the wildcard in both spans.
            const char* proprio = ano <= 2019 ? "_.111%" : "1.111%";
            return QStringLiteral("((%1 LIKE '%3') OR (%1 LIKE '_.001%' AND %2TIPO_MSC = 'ED'))")
                .arg(fonte(), x, QLatin1String(proprio));
        }
        return QStringLiteral("(%1 AND COALESCE(%2COMPFR_STN,0) = 1001)")
            .arg(Like(fonte(), {"_.500%", "_.502%", "_.503%"}), x);
    }
    QString fundeb70() const {
        if (ano <= 2020)
            return Like(fonte(), {"_.112%", "_.114%", "_.116.0060%", "_.117.0060%"});
        if (ano == 2021)
            return Like(fonte(), {"_.112%", "_.114%", "_.116.0060%", "_.117.0060%", "_.118%", "_.129.0060%"});
        const QString base =
            QStringLiteral("(%1 LIKE '_.54%' AND COALESCE(%2COMPFR_STN,0) = 1070)").arg(fonte(), x);
        // After 2025 complements 1071 and 1072 count as well, but only for sources 540 and 546: in
        // 2026 a row of 1.540 with 1071 is taken, one of 1.542 with 1071 is not.
        if (ano <= 2025)
            return base;
        return QStringLiteral("(%1 OR (%2 AND COALESCE(%3COMPFR_STN,0) IN (1071,1072)))")
            .arg(base, Like(fonte(), {"_.540%", "_.546%"}), x);
    }
    QString fundebOutros(bool fundamental = false) const {
        if (ano <= 2020)
            return Like(fonte(), {"_.113%", "_.115%", "_.116.0040%", "_.117.0040%"});
        if (ano == 2021)
            return Like(fonte(), {"_.113%", "_.115%", "_.116.0040%", "_.117.0040%", "_.119%", "_.129.0040%"});
        // The flag matters only from 2022 on. With it, every complement but 1070 is taken; without
        // it, only a zero or null one. A 1.540 row with complement 1001 therefore passes for
        // primary schooling but not for the other two stages.
        if (fundamental)
            return QStringLiteral("(%1 LIKE '_.54%' AND COALESCE(%2COMPFR_STN,0) <> 1070)").arg(fonte(), x);
        return QStringLiteral("(%1 LIKE '_.54%' AND COALESCE(%2COMPFR_STN,0) = 0)").arg(fonte(), x);
    }
    QString etapa(const char* tipo) const {
        return QStringLiteral("(%1TIPO_VORM IN ('%2'))").arg(x, QLatin1String(tipo));
    }

    QString funcao12() const {
        // On the payables side the programme text begins with the function, so its first two
        // characters answer the question.
        return anterior ? cfpro + QStringLiteral(" LIKE '12%'") : x + QStringLiteral("FUNCAO = '12'");
    }
    QString subfuncao() const {
        // In "12.365..." characters 4 to 6 are "365", the subfunction after the dot.
        return anterior ? QStringLiteral("SUBSTRING(%1 FROM 4 FOR 3)").arg(cfpro)
                        : x + QStringLiteral("SUBFUNCAO");
    }
    QString funcao10() const {
        return anterior ? cfpro + QStringLiteral(" like '10%'") : x + QStringLiteral("funcao = '10'");
    }

    // Every branch returns one parenthesised text, so that its inner ORs stay under the account
    // test Recurso puts before it for the payables.
    QString ensinoVinculado() const {
        const QString f12 = funcao12();
        const QString sub = subfuncao();
        const QString e = Like(fonte(), {"_.120%", "_.121%", "_.122%", "_.272%", "_.123%", "_.124%", "_.125%",
                                         "_.130%", "_.140%", "_.150%", "_.190%"});
        if (ano <= 2019)
            return QStringLiteral("(%1 AND %2)").arg(f12, e);
        if (ano == 2020)
            // the order of terms, and so the precedence of AND and OR, is the court's own
            return QStringLiteral(
                       "(%1 AND %2 OR (%1 AND %3 NOT IN ('361','365','366','367','368','122','272') AND "
                       "(%4 LIKE '1.111%') OR (%4 LIKE '1.001%' AND %5TIPO_MSC = 'ED')))")
                .arg(f12, e, sub, fonte(), x);
        QString fontes;
        if (ano == 2021) {
            fontes = Like(fonte(), {"_.120%", "_.121%", "_.122%", "_.272%", "_.123%", "_.124%", "_.125%",
                                    "_.130%", "_.140%", "_.150%", "_.190%"});
            // Reopens the OR group to let in source 001 rows whose TIPO_MSC is 'N' or null; the
            // added text closes it again.
            fontes.chop(1);
            fontes +=
                QStringLiteral(" OR (%1 LIKE '_.001%' AND COALESCE(%2TIPO_MSC,'N') = 'N'))").arg(fonte(), x);
        } else {
            fontes = Like(fonte(), {"_.550%", "_.551%", "_.552%", "_.553%", "_.569%", "_.570%", "_.571%",
                                    "_.572%", "_.573%", "_.574%", "_.575%", "_.576%", "_.599%"});
            fontes.chop(1);
            // From 2022 the 500, 502 and 503 sources join only without a complement; with 1001
            // they belong to ensinoProprio.
            fontes += QStringLiteral(" OR (%1 AND COALESCE(%2COMPFR_STN,0) = 0))")
                          .arg(Like(fonte(), {"_.500%", "_.502%", "_.503%"}), x);
        }
        // AND binds tighter than OR, so the source test %4 limits only the first group, the shared
        // subfunctions at stages CR, PE and EF. Subfunctions 362 to 364, and 122, 272 and 306 at
        // stages EM, ES and EP, are taken from any source: a 362 row of source 1.500 matches
        // whatever its complement.
        return QStringLiteral(
                   "(%1 AND %2 IN ('365','367','368','122','272','306') AND %3TIPO_VORM IN ('CR', 'PE', "
                   "'EF') AND %4 OR (%1 AND %2 IN ('362','363','364')) OR (%1 AND %2 IN "
                   "('122','272','306') AND %3TIPO_VORM IN ('EM', 'ES', 'EP')))")
            .arg(f12, sub, x, fontes);
    }

    QString saudeProprio() const {
        QString s;
        if (ano <= 2021) {
            // Same split as in Vinculos: any first digit up to 2019, only 1 in 2020 and 2021, with
            // source 001 admitted when marked 'SD'. Here the row must also belong to function 10.
            const bool antes = ano <= 2019;
            s = QStringLiteral("(%1 like '%3' or (%1 like '%4' and %2tipo_msc = 'SD'))")
                    .arg(fonte(), x, QLatin1String(antes ? "_.211%" : "1.211%"),
                         QLatin1String(antes ? "_.001%" : "1.001%"));
        } else {
            s = QStringLiteral("(%1 AND COALESCE(%2COMPFR_STN,0) = 1002)")
                    .arg(Like(fonte(), {"1.500%", "1.502%", "1.503%"}), x);
        }
        return QStringLiteral("(%1 and %2)").arg(funcao10(), s);
    }

    QString saudeVinculado() const {
        const QStringList antes{"_.212%", "_.213%", "_.214%", "_.215%", "_.220%",
                                "_.230%", "_.240%", "_.250%", "_.290%"};
        QString s;
        if (ano <= 2019) {
            s = Like(fonte(), antes);
        } else if (ano <= 2021) {
            // the payables of earlier years do not look at source 560
            s = Like(fonte(), antes);
            // The group is left open from here and closed only by the last piece, the one for
            // 2.001, so that piece must stay last and unconditional.
            s.chop(1);
            s += QStringLiteral(
                     " OR (%1 like '_.001%' and coalesce(%2tipo_msc, 'N') = 'N') OR %1 LIKE '2.211%'")
                     .arg(fonte(), x);
            if (!anterior)
                s += QStringLiteral(" OR %1 LIKE '_.560%'").arg(fonte());
            s += QStringLiteral(" OR (%1 like '2.001%' and coalesce(%2tipo_msc, 'N') = 'SD'))")
                     .arg(fonte(), x);
        } else {
            const QStringList proprios =
                anterior ? QStringList{"_.500%", "_.502%", "_.503%"} : QStringList{"_.500%", "_.502%"};
            const QStringList anteriores =
                anterior ? QStringList{"2.500%", "_.502%", "_.503%"} : QStringList{"2.500%", "2.502%"};
            // Three ways in: the earmarked sources with any complement, own-resource sources
            // without one, and the second list of own-resource sources with complement 1002. A
            // null complement counts as 0.
            s = QStringLiteral(
                    "(%1 or (%2 and coalesce(%4COMPFR_STN, 0) = 0) or (%3 and coalesce(%4COMPFR_STN, 0) "
                    "= 1002))")
                    .arg(Like(fonte(),
                              {"_.600%", "_.601%", "_.602%", "_.603%", "_.621%", "_.622%", "_.631%", "_.632%",
                               "_.633%", "_.634%", "_.635%", "_.636%", "_.659%", "_.707%", "_.604%"}),
                         Like(fonte(), proprios), Like(fonte(), anteriores), x);
        }
        return QStringLiteral("(%1 and %2)").arg(funcao10(), s);
    }

    // The unearmarked sources and their test, without the leading condition.
    QString naoVinculado() const {
        // The Like part brings its own parentheses, so the text can follow another AND as it
        // stands; a null mark counts as 'N'.
        if (ano <= 2021)
            return QStringLiteral("%1 and coalesce(%2tipo_msc, 'N') = 'N'")
                .arg(Like(fonte(), {"_.001%", "_.090%", "_.910%"}), x);
        return QStringLiteral("%1 and coalesce(%2compfr_stn, '0') = '0'")
            .arg(Like(fonte(), {"_.50_%", "_.880%"}), x);
    }
};

// COVID-19 money of the current year (A), of earlier years' payables (P), or both; one form is
// chosen by the state, the parts are not joined.
QString CovidRecurso(const QString& uf, const QString& a, const QString& p) {
    // With neither side asked for there is no prefix to test, so the option yields an empty text.
    if (a.isEmpty() && p.isEmpty())
        return {};
    if (uf == QLatin1String("MT")) {
        // With both sides, the payables' FONRO is used and the current year's stands in when it is
        // null; with one side, that side's column is read directly.
        const QString f = !a.isEmpty() && !p.isEmpty() ? QStringLiteral("coalesce(%1FONRO,%2FONRO)").arg(p, a)
                                                       : (p.isEmpty() ? a : p) + QStringLiteral("FONRO");
        // 77000 and 80000 count only if the fonro table marks them COVID19, the other five codes
        // outright. The first parenthesis stays open so that the event test can be added before
        // the return closes it.
        QString c = QStringLiteral("((%1 IN (72000,73000,74000,75000,76000)) or (%1 IN (77000,80000) and "
                                   "exists(select first 1 xf.fonro from fonro xf where xf.fonro = %1 and "
                                   "xf.filtropadrao = 'COVID19'))")
                        .arg(f);
        if (a.isEmpty())
            c += QStringLiteral(" OR (%1)").arg(Evento(p));
        return c + QLatin1Char(')');
    }
    if (uf == QLatin1String("RS")) {
        // The event test is added only when both sides are present; a single side is judged by
        // FONRO alone.
        if (!a.isEmpty() && !p.isEmpty())
            return QStringLiteral("((coalesce(%1FONRO,%2FONRO) IN (3140,3150,3160)) or (%3))")
                .arg(p, a, Evento(p));
        return QStringLiteral("(%1FONRO IN (3140,3150,3160))").arg(p.isEmpty() ? a : p);
    }
    // When both prefixes are given the link code is looked up on the payables side, not on the
    // current year's.
    const QString x = p.isEmpty() ? a : p;
    QString c = QStringLiteral("((%1)").arg(Covid(x));
    if (uf == QLatin1String("SP"))
        c += QStringLiteral(" OR (%1vingrupo = '312')").arg(x);
    else if (uf == QLatin1String("RN"))
        c += QStringLiteral(" OR (%1foncodigo = '919')").arg(x);
    // Payables can also be marked through their event, so either mark is enough; the current year
    // alone has no such test.
    if (!p.isEmpty())
        c += QStringLiteral(" or (%1)").arg(Evento(p));
    return c + QLatin1Char(')');
}

} // namespace

// A blank alias leaves its side out: `alias` asks for the current year, `aliasAnterior` for the
// payables, and both together for either. Both names are checked before any text is built, so a
// bad one throws even when the option only fills the list.
QString FiltrosFonte::Recurso(const QString& alias, const QString& aliasAnterior, int opcao,
                              QStandardItemModel* lista, const QList<int>* valores) const {
    const QString a = Prefixo(alias);
    const QString p = Prefixo(aliasAnterior);
    const Lado atual{a, a + QStringLiteral("CFPRO"), false, m_ano};
    const Lado anterior{p, p + QStringLiteral("CFPRO_ANT"), true, m_ano};
    // The account is read from the first alias even in the payables part, because it is the row of
    // that alias that tells whether the posting is on a 3211 account.
    const QString restosAPagar = a + QStringLiteral("BALCO LIKE '3211%'");

    // Options 0 to 9 and 11 to 15: the current-year part, the previous-year part, or both joined.
    const auto juntos = [&](const std::function<QString(const Lado&)>& atualDe,
                            const std::function<QString(const Lado&)>& anteriorDe) {
        // With A and P the text has the form "<A part> OR <P part>"; Lista adds the parentheses
        // around the whole.
        QString r;
        if (!a.isEmpty())
            r = atualDe(atual);
        if (!p.isEmpty()) {
            if (!r.isEmpty())
                r += QStringLiteral(" OR ");
            r += anteriorDe(anterior);
        }
        return r;
    };
    // For the options whose rule is the same on both sides: the payables side repeats it with its
    // own columns, behind the 3211 test.
    const auto padrao = [&](const std::function<QString(const Lado&)>& cond) {
        return juntos(
            cond, [&](const Lado& l) { return QStringLiteral("((%1) AND %2)").arg(restosAPagar, cond(l)); });
    };
    const auto tres = [](const QString& a1, const QString& a2, const QString& a3) {
        return QStringLiteral("(%1 AND %2 AND %3)").arg(a1, a2, a3);
    };

    const auto condicao = [&](int o) -> QString {
        switch (o) {
        // The subfunctions alone do not tell day care from pre-school, so the stage code CR here
        // and PE in the next case make the difference.
        case frInfantilCreche:
            return padrao(
                [&](const Lado& l) { return tres(l.infantil(), l.etapa("CR"), l.ensinoProprio()); });
        case frInfantilPreEscola:
            return padrao(
                [&](const Lado& l) { return tres(l.infantil(), l.etapa("PE"), l.ensinoProprio()); });
        case frFundamental:
            return padrao([&](const Lado& l) {
                return QStringLiteral("(%1 AND %2)").arg(l.fundamental(), l.ensinoProprio());
            });
        // Uses juntos directly because ensinoVinculado already carries its function and stage
        // tests; only the payables need the account test in front.
        case frEnsinoVinculado:
            return juntos([&](const Lado& l) { return l.ensinoVinculado(); },
                          [&](const Lado& l) {
                              return QStringLiteral("(%1 AND %2)").arg(restosAPagar, l.ensinoVinculado());
                          });
        case frFundebProfCreche:
            return padrao([&](const Lado& l) { return tres(l.infantil(), l.etapa("CR"), l.fundeb70()); });
        case frFundebProfPreEscola:
            return padrao([&](const Lado& l) { return tres(l.infantil(), l.etapa("PE"), l.fundeb70()); });
        case frFundebProfFundamental:
            return padrao([&](const Lado& l) {
                return QStringLiteral("(%1 AND %2)").arg(l.fundamental(), l.fundeb70());
            });
        case frFundebOutrosCreche:
            return padrao([&](const Lado& l) { return tres(l.infantil(), l.etapa("CR"), l.fundebOutros()); });
        case frFundebOutrosPreEscola:
            return padrao([&](const Lado& l) { return tres(l.infantil(), l.etapa("PE"), l.fundebOutros()); });
        case frFundebOutrosFundamental:
            return padrao([&](const Lado& l) {
                // Passing true widens the complements accepted from 2022 on, which the two cases
                // above do not do.
                return QStringLiteral("(%1 AND %2)").arg(l.fundamental(), l.fundebOutros(true));
            });
        case frCovid19:
            // Does not go through juntos: CovidRecurso chooses one form for the prefixes given and
            // adds no 3211 test.
            return CovidRecurso(m_uf, a, p);
        case frSaudeProprios:
            return juntos([&](const Lado& l) { return l.saudeProprio(); },
                          [&](const Lado& l) {
                              return QStringLiteral("(%1 AND %2)").arg(restosAPagar, l.saudeProprio());
                          });
        case frSaudeVinculado:
            return juntos([&](const Lado& l) { return l.saudeVinculado(); },
                          [&](const Lado& l) {
                              return QStringLiteral("(%1 AND %2)").arg(restosAPagar, l.saudeVinculado());
                          });
        case frNaoVinculado:
            // The two sides differ in their leading test: the current year requires a function on
            // the row, the payables a 3211 account.
            return juntos(
                [&](const Lado& l) {
                    return QStringLiteral("(%1FUNCAO IS NOT NULL and %2)").arg(l.x, l.naoVinculado());
                },
                [&](const Lado& l) {
                    return QStringLiteral("(%1 and %2)").arg(restosAPagar, l.naoVinculado());
                });
        case frEmendaIndividual:
        case frEmendaBancada: {
            // The two kinds of amendment differ only in the complement, the same codes
            // Transferencias tests, and no exercise changes them.
            const char* codigo = o == frEmendaIndividual ? "3110" : "3120";
            return juntos(
                [&](const Lado& l) {
                    return QStringLiteral("(%1FUNCAO IS NOT NULL and %1compfr_stn = '%2')")
                        .arg(l.x, QLatin1String(codigo));
                },
                [&](const Lado& l) {
                    return QStringLiteral("(%1 and %2compfr_stn = '%3')")
                        .arg(restosAPagar, l.x, QLatin1String(codigo));
                });
        }
        default:
            return QString();
        }
    };
    // The 16 must equal the number of captions: it bounds both the rows filled and the values
    // accepted. `valores` lets a caller name the options without a check list.
    return Lista(opcao, frMontaLista, frPreencheLista, descricoesRecurso, 16, lista, valores, condicao);
}
