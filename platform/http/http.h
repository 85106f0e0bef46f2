#pragma once
// HTTP requests over libcurl: those with a body as the integration client
// sends them (HTTP/1.1, basic authentication sent with the first request),
// and the download of a document at an address. The server's certificate
// and host name are always verified over HTTPS.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace http {

struct TRequest {
    std::string Method = "POST";  // POST, PUT or DELETE: each sends the body
    std::string Url;
    std::string Body;
    std::vector<std::string> Headers;  // "Name: value" lines
    std::string UserName, Password;    // basic authentication when a user is given
    // A file of trusted authorities in place of the system's; empty keeps the system's.
    std::string CaFile;
    long ConnectTimeoutSeconds = 10;
    long TimeoutSeconds = 60;
    // The most of the answer that is read: the rest never leaves the
    // network, whatever the server sends.
    size_t MaxBytes = size_t(1) << 20;
};

struct TResponse {
    long StatusCode = 0;
    // The answer as text in UTF-8: decoded by the charset its content type
    // declares, and as Latin-1 when it declares none and its bytes are not
    // UTF-8, so that whoever parses, stores or shows it gets valid text.
    // Of a longer answer, its first MaxBytes (to the last whole character).
    std::string Body;
    std::string ContentType;
    // The answer went past MaxBytes and its reading was stopped there.
    bool Truncated = false;
    // Where a redirection status points; empty for any other answer.
    std::string RedirectUrl;
};

// The first MAX bytes of TEXT in UTF-8, to the end of its last whole
// character; TEXT itself when it is no longer.
std::string Head(const std::string& text, size_t max);

// What a redirection answer means to the user: its status, where it
// points, and that requests with a body do not follow redirections.
std::string RefusedRedirect(const TResponse& response);

// BYTES as UTF-8 text by the content type's charset (see TResponse::Body).
std::string DecodeBody(const std::string& bytes, const std::string& contentType);

// The transport failed: no answer came (refused, unreachable, timed out,
// certificate not trusted, answer cut short), told in the user's words. A
// refused connection reads as "Falha de rede #10061" followed by the reason:
// the callers read the socket error number at characters 16 to 20.
class EHttpTransport : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Sends the request and returns whatever status the server answered with,
// error statuses included; EHttpTransport when there was no answer.
TResponse Send(const TRequest& request);

struct TDownload {
    std::string Url;  // http or https; redirections are followed within those two
    std::string CaFile;
    long ConnectTimeoutSeconds = 10;
    // A transfer through which nothing came for this long has stalled and
    // is stopped (an address that takes the connection and never answers,
    // a body that stops half-way); a slow one that goes on has no limit.
    long StallSeconds = 5;
    size_t MaxBytes = 0;  // the most the body may hold
};

// The user stopped the transfer (the progress callback said so).
class ECancelled : public EHttpTransport {
public:
    using EHttpTransport::EHttpTransport;
};

// Streams the body at the address to RECEIVE, piece by piece as it comes,
// never holding it whole; PROGRESS, when given, is told now and then the
// bytes received and the length the server announced (0 when it did not),
// and stops the transfer by answering false (ECancelled). EHttpTransport,
// in Portuguese, when there was no answer, when the answer was no success
// (its status is told), when the transfer stalled, or when the body would
// pass MaxBytes (nothing past it is received); what RECEIVE raises ends
// the transfer and goes on.
void Get(const TDownload& download, const std::function<void(const char* data, size_t size)>& receive,
         const std::function<bool(size_t received, size_t announced)>& progress = {});

}  // namespace http
