#pragma once
// Plugs usage analytics into the module for the life of the object: each interposer form shown
// reports a page view (Form.h); that is the module's only hit. While the collection address is unset
// nothing is created and nothing is sent. At the end the hits still running get up to 500 ms, then
// give up.
// Create it on the GUI thread once the application object exists.
class TSessaoGoogleAnalytics {
public:
    TSessaoGoogleAnalytics();
    ~TSessaoGoogleAnalytics();
    TSessaoGoogleAnalytics(const TSessaoGoogleAnalytics&) = delete;
    TSessaoGoogleAnalytics& operator=(const TSessaoGoogleAnalytics&) = delete;
};
