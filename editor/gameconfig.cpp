#include "gameconfig.h"

#include "utils/log_process.h"
#include "vnode.h"
#include "vtree.h"

GameConfig* GameConfig::GetInst()
{
    static GameConfig config;
    return &config;
}

bool GameConfig::Init()
{
    LOG_PROCESS_ERROR(TreeSet::GetInst().Connect("TREE_ID_GAME_CONFIG", &config_));
    return true;
}

bool GameConfig::ReadSwitch(const char* key, int line) const
{
    // Asked before a game is open there is no configuration to read.
    LOG_PROCESS_ERROR(config_);
    ValueNode* root = config_->Root();
    LOG_PROCESS_ERROR(root);
    bool ret = false;
    if (!(*root)[key].Get(ret)) {
        const std::string expr = std::string("(*root)[\"") + key + "\"].Get(ret)";
        utils::LogProcessError(expr.c_str(), line, __PRETTY_FUNCTION__, __FILE__);
        return false;
    }
    return ret;
}

bool GameConfig::IsDisableBlock() const
{
    return ReadSwitch("disable_block", __LINE__);
}

bool GameConfig::IsDisableStorage() const
{
    return ReadSwitch("disable_storage", __LINE__);
}

void GameConfig::getConfigVal(const std::string& key, std::string& ret, const std::string& def) const
{
    ret = def;
    LOG_PROCESS_ERROR_RET(config_, void());
    ValueNode* root = config_->Root();
    LOG_PROCESS_ERROR_RET(root, void());
    if (!(*root)[key].Get(ret)) {
        ret = def;
        utils::LogProcessError("(*root)[key].Get(ret)", __LINE__, __PRETTY_FUNCTION__, __FILE__);
    }
}
