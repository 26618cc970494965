#include "ui/widget/resource_view.h"

#include "utils/log_process.h"

ResourceView::ResourceView(QWidget* parent) : QOpenGLWidget(parent) {}

ResourceView::~ResourceView() = default;

bool ResourceView::SetModel(const std::string& modelType, const std::string& modelPath)
{
    type = modelType;
    path = modelPath;
    const bool hasScene = false;
    LOG_PROCESS_ERROR_RET(hasScene, false);
    return true;
}

std::string ResourceView::HandleSceneEvent(const std::string&, const std::vector<std::string>&)
{
    return {};
}
