#pragma once

// The game client's application events: the game-server connection, the login and version check,
// the world load, the map download, the template download and the upload.

#include "Quarrin/Event/Event.h"

#define QUARRIN_EVENT_TAG(space, tag)                                                                        \
    namespace QUARRIN::space {                                                                               \
    struct tag                                                                                               \
    {                                                                                                        \
        static constexpr const char* name = "QUARRIN::" #space "::" #tag;                                    \
    };                                                                                                       \
    }

QUARRIN_EVENT_TAG(NETWORK, NetworkConnectionFailureEvent)
QUARRIN_EVENT_TAG(NETWORK, NetworkConnectionDisconnectEvent)
QUARRIN_EVENT_TAG(NETWORK, NetworkConnectionTimeoutEvent)
QUARRIN_EVENT_TAG(NETWORK, NetworkConnectionKickOutEvent)
QUARRIN_EVENT_TAG(NETWORK, NetworkConnectionSuccessfulEvent)
QUARRIN_EVENT_TAG(NETWORK, NetworkRetryConnectionEvent)
QUARRIN_EVENT_TAG(APPLICATION, LoadWorldEndEvent)
QUARRIN_EVENT_TAG(APPLICATION, LoadWorldStartEvent)
QUARRIN_EVENT_TAG(APPLICATION, LoginFailureEvent)
QUARRIN_EVENT_TAG(APPLICATION, LoginTokenErrorEvent)
QUARRIN_EVENT_TAG(APPLICATION, LoginTargetNotExistEvent)
QUARRIN_EVENT_TAG(APPLICATION, LoginGetUserAttrFailEvent)
QUARRIN_EVENT_TAG(APPLICATION, ServerQuittingEvent)
QUARRIN_EVENT_TAG(APPLICATION, LoginSuccEvent)
QUARRIN_EVENT_TAG(APPLICATION, CheckCSVersionFailEvent)
QUARRIN_EVENT_TAG(APPLICATION, CheckCSVersionSuccEvent)
QUARRIN_EVENT_TAG(APPLICATION, BeKickedEvent)
QUARRIN_EVENT_TAG(GUI, DownloadMapFailureEvent)
QUARRIN_EVENT_TAG(GUI, DownloadMapSuccessEvent)
QUARRIN_EVENT_TAG(GUI, DownloadMapProgressEvent)
QUARRIN_EVENT_TAG(GUI, DownloadTemplateFailureEvent)
QUARRIN_EVENT_TAG(GUI, DownloadTemplateSuccessEvent)
QUARRIN_EVENT_TAG(GUI, DownloadTemplateProgressEvent)
QUARRIN_EVENT_TAG(GUI, UploadFailureEvent)
QUARRIN_EVENT_TAG(GUI, UploadSuccessEvent)
QUARRIN_EVENT_TAG(GUI, UploadProgressEvent)

#undef QUARRIN_EVENT_TAG

namespace QUARRIN::EVENT {

// The events of the tags above, with their arguments.
template <class Tag> struct EventOf
{
    using type = Event<Tag>;
};
template <> struct EventOf<GUI::DownloadMapProgressEvent>
{
    using type = Event<GUI::DownloadMapProgressEvent, float, float>;
};
template <> struct EventOf<GUI::DownloadTemplateProgressEvent>
{
    using type = Event<GUI::DownloadTemplateProgressEvent, double, float>;
};
template <> struct EventOf<GUI::UploadProgressEvent>
{
    using type = Event<GUI::UploadProgressEvent, double, float>;
};
template <class Tag> using EventFor = typename EventOf<Tag>::type;

} // namespace QUARRIN::EVENT
