#pragma once

// The live preview of one asset file. For now the view keeps the model it was given and has no
// scene of its own: scene events answer nothing until the game host provides resource scenes.

#include <QOpenGLWidget>

#include <string>
#include <vector>

class ResourceView : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit ResourceView(QWidget* parent = nullptr);
    ~ResourceView() override;

    // False while there is no scene to take the model.
    bool SetModel(const std::string& type, const std::string& modelPath);
    // The scene model's answer; empty without a scene.
    std::string HandleSceneEvent(const std::string& name, const std::vector<std::string>& args);

    const std::string& modelType() const { return type; }
    const std::string& modelPath() const { return path; }

signals:
    void modelChanged();

private:
    std::string type;
    std::string path;
};
