#pragma once
// The page's word on the network (web/page.js): offline when navigator.onLine says so or when the
// page's own server does not answer, the game hearing each change as it comes. With the network
// cut, the page still plays from the files its service worker keeps; the services that need a
// network (remote settings, the friend battle, video ads) then say so.
namespace pawpath::web {

// Reads the page's answer into the game's reachability and follows it from then on. forcedOffline
// (--offline) keeps the device offline whatever the browser says.
void FollowConnection(bool forcedOffline);

}  // namespace pawpath::web
