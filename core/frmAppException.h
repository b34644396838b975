#pragma once
#include <QString>

#include <exception>

// Application-wide exception handler: turns the data layer's and the engine's messages into the
// Portuguese message boxes the users know (through MostraMensagem), and reopens the main data
// module's accounting connection when the connection was lost.
//
// Kinds of error, in the order they are looked at:
//   EDatabaseError raised by the engine (it carries the engine's status code): the client-library
//     check, then the database-message checks; a lost connection is reopened at once;
//   EDatabaseError of the data layer itself: the database-message checks; a lost connection first
//     shows the connection's parameters (user name and password masked), then is reopened;
//   EConvertError: the invalid date or number message;
//   EAplicacaoFinalizada: nothing (the application is already ending);
//   anything else: the general checks; a lost connection shows the parameters and is reopened
//     skipping the test connection.
class TfrmAppException {
public:
    // The handler of the application, created on first use.
    static TfrmAppException& Instancia();
    // Registers the handler as the one InstalaAppException installs (see core/Caminho.h).
    static void Registra();

    // Shows the message for an exception that reached the event loop. A failed reconnection
    // raises the connection's error.
    void AppException(std::exception_ptr E);
    void AppException(const std::exception& E);

    // Who to contact about a corrupt database (a setting of the installation).
    static void DefineContatoSuporte(const QString& contato);
    static QString ContatoSuporte();
};

// The text of an error as the user reads it: a database or conversion error's own message, else
// what() as UTF-8; the common reasons in Portuguese (see core/data/MotivoErro.h).
QString MensagemDaExcecao(const std::exception& e);

// Reports the error text of a failed save of a client dataset; always true (reported).
bool TrataErroReconcile(const QString& erro);
// Message of an engine error code of the older client library; codes outside its table show nothing.
void TrataErroInterBase(long codigo, const QString& mensagem);
// A line feed + the text from `inicio` (0-based) up to and including the next double quote, or to the end.
QString TrechoAteAspas(qsizetype inicio, const QString& texto);
