-- Reopens the saved session and prints the value the plug-in restored for one parameter.
local dir = os.getenv ("QM_SESSION_DIR")
local pluginName = os.getenv ("QM_PLUGIN")
local parameterName = os.getenv ("QM_PARAMETER")

dofile (debug.getinfo (1, "S").source:match ("^@(.*/)") .. "session.lua")
start_dummy_engine ()

local s = load_session (dir, "render")
assert (s, "could not load the session")
for route in s:get_routes ():iter () do
  local i = 0
  while true do
    local proc = route:nth_plugin (i)
    if proc:isnil () then break end
    if proc:display_name () == pluginName then
      local insert = proc:to_insert ():plugin (0)
      for p = 0, insert:parameter_count () - 1 do
        if insert:parameter_label (p) == parameterName then
          print ("RESTORED " .. string.format ("%.4f", ARDOUR.LuaAPI.get_processor_param (proc, p)))
        end
      end
    end
    i = i + 1
  end
end
close_session ()
