#pragma once
#include <array>
#include <string_view>

// The id tables of the songs that ship with the game. The free-play song list component takes
// them over as its own statics; the game state reads them from here (state/ cannot see menus/).
// Constant tables, so readers in other files' static initialisers never see them unbuilt.
struct BuiltInSongLists {
    // Lower-case "singer-part_title-part"; the first one is also the default last song.
    static constexpr std::array<std::string_view, 22> listSongIds = {
        "gio-som_pho-dem-mua",
        "gio-som_duong-ve-que",
        "be-suong_chiec-la-vang",
        "be-suong_anh-trang-bo-song",
        "meo-mun_nhay-cung-meo",
        "meo-mun_bai-hat-moi",
        "den-long_hoi-pho-co",
        "den-long_dem-ram-thang-tam",
        "co-ut_con-do-nho",
        "co-ut_mua-bong-may",
        "chu-bay_xe-dap-chieu",
        "chu-bay_ly-ca-phe-sua",
        "song-bien_bai-cat-trang",
        "song-bien_hai-dang",
        "hoa-sen_ao-lang",
        "hoa-sen_canh-dong-lua",
        "may-trang_dinh-nui-xa",
        "may-trang_cau-vong",
        "ban-nhac-duong-pho_nhip-pho",
        "ban-nhac-duong-pho_den-xanh-den-do",
        "tre-non_loi-ru-cua-me",
        "tre-non_ngay-mai-troi-lai-sang"
    };
    static constexpr std::array<std::string_view, 1> listSongIdsDefaultUnlock = {"tutorial"};
    static constexpr std::array<std::string_view, 6> listNewsSongIds = {
        "may-trang_dinh-nui-xa",
        "may-trang_cau-vong",
        "ban-nhac-duong-pho_nhip-pho",
        "ban-nhac-duong-pho_den-xanh-den-do",
        "tre-non_loi-ru-cua-me",
        "tre-non_ngay-mai-troi-lai-sang"
    };
    // Songs whose second character is free from the start (read by the character swap).
    static constexpr std::array<std::string_view, 2> defaultUnlockSongIds = {"tutorial", "zizaruz"};

    // Membership in the built-in tables ignores letter case.
    static bool isBuiltInSong(std::string_view id);
    static bool isDefaultUnlocked(std::string_view id);
};
