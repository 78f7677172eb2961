#pragma once

// The texts of the two notice panels: one paragraph a line; the panel flows
// each paragraph to its text area's width.

namespace zornotice {

inline constexpr const char* PRIVACY_TITLE = "隐私政策";
inline constexpr const char* PRIVACY_TEXT =
    "欢迎使用《方块消除》！我们非常重视您的个人信息和隐私保护。\n"
    "1. 本游戏无需注册，不收集您的姓名、手机号等身份信息。\n"
    "2. 游戏进度、金币和设置只保存在您的设备上，不会上传。\n"
    "3. 游戏内广告由第三方广告平台提供，其可能收集设备标识符等信息，用于广告展示与统计，详见其隐私政策。\n"
    "4. 您可在系统设置中关闭个性化广告，卸载本游戏即可删除全部本地数据。\n"
    "如有疑问，请通过应用商店页面与我们联系。";

inline constexpr const char* AGE_TITLE = "适龄提示";
inline constexpr const char* AGE_TEXT =
    "1. 本游戏适合8周岁以上用户。\n"
    "2. 本游戏是一款休闲益智类方块消除游戏，画面简洁，无暴力、恐怖内容，无聊天和社交功能。\n"
    "3. 游戏内有广告，观看视频可获得金币；本游戏不提供付费充值。\n"
    "4. 请合理安排游戏时间。适度游戏益脑，沉迷游戏伤身。";

}  // namespace zornotice
