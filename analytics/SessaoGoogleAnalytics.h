#pragma once
#include <QString>

#include <exception>

// Plugs usage analytics into the module for the life of the object: each interposer form shown
// reports a page view (Form.h) and each exception that reaches the application's handler reports an
// exception hit (frmAppException.h). While the collection address is unset nothing is created and
// nothing is sent. At the end the hits still running get up to 500 ms, then give up.
// Create it on the GUI thread once the application object exists.
class TSessaoGoogleAnalytics {
public:
    TSessaoGoogleAnalytics();
    ~TSessaoGoogleAnalytics();
    TSessaoGoogleAnalytics(const TSessaoGoogleAnalytics&) = delete;
    TSessaoGoogleAnalytics& operator=(const TSessaoGoogleAnalytics&) = delete;
};

// What an exception hit says of the error: its kind, the engine's code and the first line of its
// message with quoted text and paths replaced by "_" and numbers of four digits or more by "#", so that no
// value of the user's data (names, tax numbers, accounts, folders) leaves the machine. At most 100
// characters, the most a parameter value of the collection service keeps.
QString DescricaoExcecao(const std::exception* e);
