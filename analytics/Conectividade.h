#pragma once
#include <QString>

// Whether a hit may leave the machine. Two questions, as the suite asked them on Windows:
//  1. is there any connection: a default route that is up, on an interface other than the
//     loopback, in the kernel's routing tables (/proc/net/route, /proc/net/ipv6_route);
//  2. failing that, is the machine on the Internet: NetworkManager's connectivity state as Qt's
//     network information reports it (QNetworkInformation, reachability Online). That state is
//     loaded on the GUI thread (IniciaEstadoRede) and kept there by its change signal; hit threads
//     only read the copy, so they never wait on the system bus.
// No answer from either (no route, no NetworkManager) counts as offline.

// A routing table in the text form of /proc/net/route (IPv4) or /proc/net/ipv6_route (IPv6).
bool TemRotaPadraoIPv4(const QString& tabela);
bool TemRotaPadraoIPv6(const QString& tabela);

// Call once on the GUI thread, with the application object alive. False when the system gives no
// network information (then only the routing tables answer).
bool IniciaEstadoRede();
// The last state NetworkManager reported: true only for full Internet connectivity.
bool EstadoRedeOnline();

// Both questions in order; safe on any thread.
bool ConectadoAInternet();
