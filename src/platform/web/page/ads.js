// The ad SDK's place on the page. The game calls the same methods with the
// same arguments as on an Android activity. The game's simulated SDK answers
// the calls it is given (the default; `simulated` is true); otherwise this
// bridge answers as the NONE channel does: no ad is ever shown, and every
// request succeeds at once. Answers are the SDK's messages to "SDKManager",
// sent after the call returns, as a real SDK's would be. No network is used.
(function () {
  'use strict';
  var REWARD = '140', INTERSTITIAL = '30', NATIVE_INTERSTITIAL = '120', PATCH = '80';
  var calls = [];

  function send(entry, type, param) {
    var text = JSON.stringify({ type: type, param: String(param), msg: '' });
    setTimeout(function () {
      if (window.Module && Module._brickfall_send_message)
        Module.ccall('brickfall_send_message', null, ['string', 'string', 'string'], ['SDKManager', entry, text]);
    }, 0);
  }

  // What each method answers; methods not listed answer nothing (banners stay
  // "shown" until closed, closes and the quit notice need no answer).
  var answers = {
    initWaterFallRewardAd: function (a) { send('onAdReady', REWARD, a[2]); },
    showWaterFallRewardAd: function (a) {
      send('onAdShow', REWARD, a[0]);
      send('onAdComplete', REWARD, a[0]);
      send('onAdReady', REWARD, a[0]);
    },
    showInterstitialAd: function (a) { send('onAdShow', INTERSTITIAL, a[0]); send('onAdClose', INTERSTITIAL, a[0]); },
    showWaterFallInterstitialAd: function (a) {
      send('onAdShow', NATIVE_INTERSTITIAL, a[0]);
      send('onAdClose', NATIVE_INTERSTITIAL, a[0]);
    },
    showFullVideo: function (a) { send('onAdShow', INTERSTITIAL, a[0]); send('onAdClose', INTERSTITIAL, a[0]); },
    showWaterFallPatchAd: function (a) { send('onAdShow', PATCH, a[0]); },
    showWaterFallFloatIconAd: function (a) { send('onAdShow', PATCH, a[0]); },
  };

  window.BrickfallAds = {
    // Every call so far, oldest first: {method, args, simulated}.
    calls: calls,
    call: function (method, args, simulated) {
      calls.push({ method: method, args: args, simulated: !!simulated });
      if (calls.length > 1000) calls.shift();
      var answer = answers[method];
      if (answer && !simulated) answer(args);
    },
  };
})();
