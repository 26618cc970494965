#include "Resource/HttpPromise.h"

#include "Debug/SwitchableProfiler.h"

#include <cmath>
#include <vector>

namespace ZELK {

namespace {
// Main thread only.
std::vector<HttpPromise>& pendingPromises()
{
    static std::vector<HttpPromise> promises;
    return promises;
}
} // namespace

HttpPromise HttpPromise::create()
{
    HttpPromise promise;
    pendingPromises().push_back(promise);
    return promise;
}

void HttpPromise::onProgress(ProgressFn fn)
{
    std::lock_guard<std::mutex> lock(data_->mutex);
    data_->progressCallback = std::move(fn);
}

void HttpPromise::onSuccess(SuccessFn fn)
{
    std::lock_guard<std::mutex> lock(data_->mutex);
    data_->successCallback = std::move(fn);
}

void HttpPromise::onError(ErrorFn fn)
{
    std::lock_guard<std::mutex> lock(data_->mutex);
    data_->errorCallback = std::move(fn);
}

void HttpPromise::setProgress(double progress, float total)
{
    std::lock_guard<std::mutex> lock(data_->mutex);
    data_->progress = progress;
    data_->total = total;
}

void HttpPromise::resolve()
{
    std::lock_guard<std::mutex> lock(data_->mutex);
    data_->progress = 2.0;
}

void HttpPromise::reject(const String& message)
{
    std::lock_guard<std::mutex> lock(data_->mutex);
    data_->message = message;
    data_->progress = -1.0;
}

size_t HttpPromise::pendingCount()
{
    return pendingPromises().size();
}

void HttpPromise::tickAll()
{
    ZELK_PROFILE_FUNCTION();
    std::vector<HttpPromise>& promises = pendingPromises();
    // Indexed walk: a callback may create promises, which are appended and visited in this walk.
    for (size_t i = 0; i < promises.size();) {
        // A copy keeps the state alive even when a callback drops the last other copy.
        const HttpPromise promise = promises[i];
        std::function<void()> call;
        double progress = 0.0;
        {
            std::lock_guard<std::mutex> lock(promise.data_->mutex);
            Data& d = *promise.data_;
            progress = d.progress;
            if (progress > 1.0) {
                if (d.successCallback)
                    call = d.successCallback;
            } else if (progress >= 0.0) {
                if (d.progressCallback)
                    call = [fn = d.progressCallback, progress, total = d.total] { fn(progress, total); };
            } else if (d.errorCallback) {
                call = [fn = d.errorCallback, message = d.message] { fn(message); };
            }
        }
        if (call)
            call();
        const bool finished = !(progress >= 0.0 && progress <= 1.0); // NaN counts as failed
        if (finished)
            promises.erase(promises.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

} // namespace ZELK
