-- A headless Ardour session at rest for bench/rest-cpu --ardour: the Dummy backend processing
-- silence, one stereo track holding the product (QM_PLUGIN; none when empty), no window, no
-- transport. It prints RESTING once the session runs, then waits QM_SECONDS.
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_device_name ("Silence")
backend:set_sample_rate (48000)
AudioEngine:start (false)

local s = create_session (os.getenv ("QM_SESSION_DIR"), "rest", 48000)
assert (s, "could not create the session")
local track = s:new_audio_track (2, 2, nil, 1, "track", ARDOUR.PresentationInfo.max_order,
                                 ARDOUR.TrackMode.Normal, true):front ()
local pluginName = os.getenv ("QM_PLUGIN")
if pluginName ~= "" then
  local plugin = ARDOUR.LuaAPI.new_plugin (s, pluginName, ARDOUR.PluginType.VST3, "")
  assert (not plugin:isnil (), "the plug-in did not load")
  track:add_processor_by_index (plugin, 0, nil, true)
end

print ("RESTING")
io.stdout:flush ()
os.execute ("sleep " .. os.getenv ("QM_SECONDS"))
AudioEngine:stop (false)
close_session ()
